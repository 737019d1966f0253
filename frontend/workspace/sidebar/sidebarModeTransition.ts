// The content transition of a sidebar mode change. In a browser: a fast exit in the old mode, then
// an enter in the new one. Inside the desktop shell the content is always laid out expanded and one
// animation plays. With reduced motion the new mode applies at once.
import type { SidebarMode } from './SidebarNavigation';

export type SidebarContentPhase = 'idle' | 'exit' | 'enter' | 'animating';

export interface SidebarContentState {
  renderedMode: SidebarMode;
  phase: SidebarContentPhase;
  /** The animation that plays now, for the content's data attribute. */
  animation: 'exit' | 'enter' | null;
}

export interface SidebarContentContext {
  isDesktop: boolean;
  reducedMotion: boolean;
}

export function initialContentState(mode: SidebarMode, { isDesktop }: SidebarContentContext): SidebarContentState {
  return { renderedMode: isDesktop ? 'expanded' : mode, phase: 'idle', animation: null };
}

/** The state when the mode changes to `mode`. */
export function contentStateForModeChange(mode: SidebarMode, context: SidebarContentContext): SidebarContentState {
  if (context.reducedMotion) return initialContentState(mode, context);
  if (context.isDesktop) return { renderedMode: 'expanded', phase: 'animating', animation: mode === 'rail' ? 'exit' : 'enter' };
  return { renderedMode: mode === 'rail' ? 'expanded' : 'rail', phase: 'exit', animation: 'exit' };
}

/** The state after the running animation ended, with the mode that is now asked for. */
export function contentStateAfterAnimation(state: SidebarContentState, mode: SidebarMode, context: SidebarContentContext): SidebarContentState {
  if (state.phase === 'exit') return { renderedMode: context.isDesktop ? 'expanded' : mode, phase: 'enter', animation: 'enter' };
  return { ...state, phase: 'idle', animation: null };
}
