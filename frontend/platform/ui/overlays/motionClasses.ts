// Open and close motion of floating surfaces (keyframes in overlays.css): fade and zoom from 95 %,
// optionally sliding in 0.5 rem from the side the surface opens away from.

export const FADE_ZOOM_CLASSES =
  'data-[state=open]:animate-overlay-in data-[state=delayed-open]:animate-overlay-in data-[state=instant-open]:animate-overlay-in data-[state=closed]:animate-overlay-out';

export const SLIDE_FROM_SIDE_CLASSES =
  'data-[side=bottom]:[--overlay-slide-y:-0.5rem] data-[side=top]:[--overlay-slide-y:0.5rem] data-[side=left]:[--overlay-slide-x:0.5rem] data-[side=right]:[--overlay-slide-x:-0.5rem]';
