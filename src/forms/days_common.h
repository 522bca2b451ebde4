// What the Datas window, the day's line at start and the reminder share:
// the data folder, the switch of the year's own days, the day's line with
// how many more, and the words for a failed step on DATAS.VCF.
#pragma once

#include "core/io_error.h"
#include "core/people.h"

#include <QString>

#include <filesystem>
#include <vector>

namespace days {

// The folder the program started in, where VL32.DAT and DATAS.VCF are.
std::filesystem::path DataFolder();
// DATAS.VCF's full name as the system writes it.
QString PeopleFilePath();

// "Mostrar as datas do ano": on unless the user switched it off.
bool YearDaysOn();
void SetYearDaysOn(bool on);

// The first occasion's line, and how many more there are:
// "Hoje: aniversário de Ana Beatriz, 42 anos (e mais 2 datas)".
QString DayLine(const std::vector<velumar::core::Occasion>& occasions);

// Why a step on DATAS.VCF failed, in words a person can act on.
QString Reason(const velumar::core::IoError& error);

QString FromUtf8(const std::string& text);
std::string ToUtf8(const QString& text);
std::string Utf8Name(const std::filesystem::path& path);

// The name SetAside will give the copy of DATAS.VCF, for the question
// that offers it: "DATAS-ANTIGO.VCF", else "-2", "-3", ...
QString SetAsideCandidate();

}  // namespace days
