// Numbers as the tick labels show them: "%g" in the C locale, whatever the user's locale.
#pragma once

#include <string>

std::string GText(double value);
