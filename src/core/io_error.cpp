/*
 * Composes the error's message from step and number, and derives the kind unless the caller gives
 * one.
 */
#include "core/io_error.h"

namespace velumar::core {

namespace {

std::string Describe(std::string_view step, int errorNumber) {
    return std::string(step) + ": " + ErrorNumberText(errorNumber);
}

}  // namespace

IoError::IoError(Step step, int errorNumber) : IoError(step, errorNumber, KindOfErrorNumber(errorNumber)) {}

// Describe copies the name, so the view need not outlive the call.
IoError::IoError(Step step, int errorNumber, ErrorKind kind)
    : std::runtime_error(Describe(step.name, errorNumber)), errno_(errorNumber), kind_(kind), place_(step.place) {}

}  // namespace velumar::core
