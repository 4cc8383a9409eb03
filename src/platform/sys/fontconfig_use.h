#pragma once
// fontconfig is shared by whoever finds faces (the drawn windows' text) and the fonts the program
// adds for itself: it is set up for the first user and let go, with everything it holds, when
// the last one is done, so that nothing of it outlives its users. UI thread.

namespace mousecfg {

void UseFontconfig();
void ReleaseFontconfig();

}  // namespace mousecfg
