// Undo and Redo of the pose list's changes.

#include "panel/main.h"

namespace tarvik {

void TForm1::Undo1Click() {
  StopPlay();
  ListHistory.Undo(ListBox1);
}

void TForm1::Redo1Click() {
  StopPlay();
  ListHistory.Redo(ListBox1);
}

}  // namespace tarvik
