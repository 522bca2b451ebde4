// Placeholder until the message file store lands.
#include "core/message_file.h"
