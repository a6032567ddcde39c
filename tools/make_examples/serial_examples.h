// The example patches of the serial and clock blocks.
#pragma once

namespace ztr::examples {

class ExampleBuilder;

// A 100 ms clock divided by five counts seconds, sent as "tick <n>" lines to COM1; the
// characters COM1 receives go to the message bar as their codes.
void BuildSerialClock(ExampleBuilder& builder);

}  // namespace ztr::examples
