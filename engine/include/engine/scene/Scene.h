#pragma once

#include <memory>
#include <string>

#include "engine/scene/Node.h"

namespace gb {

// Root of a running tree. Its name is the scene class name that the driver and trace use.
class Scene : public Node {
public:
    Scene();
    static std::unique_ptr<Scene> create(std::string name = {});

    const char* typeName() const override { return "Scene"; }
};

}  // namespace gb
