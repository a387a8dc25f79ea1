#pragma once
// The system's serial ports for the port field: the names Windows lists under
// HKLM\HARDWARE\DEVICEMAP\SERIALCOMM, where each port's driver enters it, offered as the user
// types, as the Linux window completes from /dev.

#include <windows.h>

#include <string>
#include <vector>

namespace tarvik::win32 {

// The ports as they are typed to open them, in number order: "COM1".."COM9" bare, "\\.\COM10" and
// on in the device namespace, as Windows knows them only there.
std::vector<std::wstring> SystemPortNames();

// Makes `edit` offer the system's ports as the user types, read again each time it offers them.
// Done at the field's first focus: the completion comes with ole32, which a start need not load.
void CompletePortNames(HWND edit);

}  // namespace tarvik::win32
