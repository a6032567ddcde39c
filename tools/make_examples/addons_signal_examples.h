// The example patch of the add-ons library's signal blocks.
#pragma once

namespace ztr::examples {

class ExampleBuilder;

// A generated signal (a slow tone and a fast one) through a low-pass FIR filter, the spectra of
// the raw and the filtered signal from two sliding FFTs plotted against frequency, and a
// hysteresis on the filtered signal plotted against time.
void BuildAddOnsSignal(ExampleBuilder& builder);

}  // namespace ztr::examples
