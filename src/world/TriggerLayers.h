#pragma once

// Keeps bodies out of trigger overlaps nobody listens to. A trigger here only
// reacts to a few tags (the activation area to zombies and road segments, saws,
// rockets, weapons and bombs to zombie parts); every other body that overlaps one
// costs a contact each step and an enter and exit nobody hears. The ragdoll
// parts overlapping the activation area and their own zombie's trigger were half
// of all contacts with many zombies down.
namespace TriggerLayers {

// Adds the pairs to the layer matrix; a race calls it at its start.
void IgnoreUnheardOverlaps();

}  // namespace TriggerLayers
