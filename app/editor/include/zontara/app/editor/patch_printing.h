// Printing a patch through Qt's printer: the print dialog, then the patch in the tiles its page
// plan gives, one tile a page.
#pragma once

class CZontaraView;
class QPrinter;
class QWidget;

namespace ztr {

// Asks for the printer and pages with the print dialog and prints; false when cancelled or the
// printer could not start.
bool PrintPatchWithDialog(CZontaraView& view, QWidget* pParent);
// Prints every page of the plan on the printer as it is set up; false when it could not start.
bool PrintPatch(CZontaraView& view, QPrinter& printer);
// Sends the printer's output to a PDF named after the patch in the current folder, as a run
// without a printer does.
void ProposePdfOutput(const CZontaraView& view, QPrinter& printer);

}  // namespace ztr
