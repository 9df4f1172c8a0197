#pragma once
// How the program's top-level windows present themselves to assistive
// technology (screen readers): as windows. A window built on a plain QWidget
// would otherwise be announced as a "filler" with no window around it.
void InstallWindowAccessibility();
