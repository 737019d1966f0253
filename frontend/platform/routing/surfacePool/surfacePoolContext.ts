import { createContext, useContext, type ReactNode } from 'react';

/** The token of one `PersistentSurface` that shows a surface. */
export type SurfaceOwner = symbol;

export interface SurfacePool {
  attach: (instanceKey: string, owner: SurfaceOwner, placeholder: HTMLElement, children: ReactNode) => void;
  update: (instanceKey: string, owner: SurfaceOwner, children: ReactNode) => void;
  release: (instanceKey: string, owner: SurfaceOwner) => void;
  /** Keeps the surfaces for the page at the destination path, for up to 30 s. */
  transfer: (instanceKeys: readonly string[], destinationPath: string) => void;
}

export const SurfacePoolContext = createContext<SurfacePool | null>(null);

/** The pool's transfer, or undefined outside a pool. */
export function useSurfaceTransfer(): SurfacePool['transfer'] | undefined {
  return useContext(SurfacePoolContext)?.transfer;
}
