// The acid glob: on its turns it spits acid at the coin scale, where the acid
// eats coins.
#pragma once

#include "source/game/cells/kinds/CGlobCell.h"

class CAcidGlobCell : public CGlobCell {
public:
    using CGlobCell::CGlobCell;

protected:
    void spit() override;
};
