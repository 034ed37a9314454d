#pragma once

#include <QIcon>

#include <array>

// The three 16 x 16 images of the code tree, cut side by side from one
// 48 x 16 bitmap in which white is the transparent colour. Each image looks
// the same whether its node is selected or not.
namespace TreeImages {
enum Image { Root = 0, Code = 1, Attribute = 2 };

using Set = std::array<QIcon, 3>;
Set load();
}
