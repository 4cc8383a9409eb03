#pragma once
// The pages' option-group helpers live with the UI library's options.
#include "platform/dui/option_groups.h"
