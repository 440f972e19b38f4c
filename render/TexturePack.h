#pragma once
// Holds sprites so that they ship with the object that carries it.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <memory>
#include <vector>

struct Sprite;

class TexturePack : public Component {
public:
    std::vector<std::shared_ptr<const Sprite>> SpList;

    static void Reflect(Fields& f);
};
