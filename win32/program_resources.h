#pragma once
// Identifiers of tarvik.exe's own resources (tarvik.rc.in).

#define kProgramIcon 1
