#pragma once
// The diary's nine weather pictures, drawn rather than shipped as files.
#include <QIcon>

namespace gildfern::weatherpictures {

// The picture of weather n (1 "Clear" .. 9 "Thunder"), 30 by 30 pixels; a null icon for any
// other n.
QIcon picture(int n);

} // namespace gildfern::weatherpictures
