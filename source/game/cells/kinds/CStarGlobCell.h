// The star glob: on its turns it takes "eatnumstars" stars out of the
// click-frenzy meter; each flies off towards the glob (none when the meter
// has none left).
#pragma once

#include "source/game/cells/kinds/CGlobCell.h"

class CStarGlobCell : public CGlobCell {
public:
    using CGlobCell::CGlobCell;

protected:
    void spit() override;
};
