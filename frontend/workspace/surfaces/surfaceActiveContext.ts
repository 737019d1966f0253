// Whether the surface around a component is the active one. The workspaces keep surfaces alive
// while others are shown; an inactive one gives false here and does no live fetching. A component
// outside any surface counts as active.
import { createContext, useContext } from 'react';

export const SurfaceActiveContext = createContext<boolean>(true);

export function useSurfaceActive(): boolean {
  return useContext(SurfaceActiveContext);
}
