"""Developer tools of the door: board fixture builder, host simulator."""
