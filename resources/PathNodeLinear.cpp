/*
 * Writes a linear node as a linearNode element carrying its position.
 */
#include "resources/PathNodeLinear.h"

#include "resources/ElementWriter.h"

void PathNodeLinear::write(ElementWriter& writer) const
{
    writer.startElement("linearNode");
    writer.pointAttribute("pos", position);
    writer.endElement();
}
