#pragma once

// The mouse cursor shown over every window of the program.
enum TCursor { crDefault, crSQLWait };

TCursor ScreenCursor();
void SetScreenCursor(TCursor cursor);
