// Keeps workspace surfaces (an App frame, an automation or table editor) alive while the page that
// shows them changes: each surface renders through a portal into a container of its own, which is
// moved into the placeholder of whichever page shows it and parked while none does.
import { useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { useLocation } from 'react-router';
import { moveNodeInto } from './moveNode';
import { SurfacePoolContext, type SurfaceOwner, type SurfacePool } from './surfacePoolContext';

export const SURFACE_CONTAINER_CLASSES = 'h-full min-h-0 min-w-0';
/** How long a transferred surface waits for the page at its destination. */
export const SURFACE_TRANSFER_TIMEOUT_MS = 30_000;

interface SurfaceEntry {
  container: HTMLDivElement;
  children: ReactNode;
  owner: SurfaceOwner | null;
  destination: string | null;
  timer: ReturnType<typeof setTimeout> | null;
}

interface InternalSurfacePool extends SurfacePool {
  /** Removes the unowned surfaces transferred to a path other than this one. */
  discardWaitingElsewhere: (pathname: string) => void;
}

export interface SurfacePoolProviderProps {
  children: ReactNode;
}

export function SurfacePoolProvider({ children }: SurfacePoolProviderProps) {
  const { pathname } = useLocation();
  const entriesRef = useRef(new Map<string, SurfaceEntry>());
  const parkingRef = useRef<HTMLDivElement>(null);
  // What the pool draws: a copy of the entries, taken at every change.
  const [drawn, setDrawn] = useState<readonly (readonly [string, SurfaceEntry])[]>([]);

  const pool = useMemo<InternalSurfacePool>(() => {
    const entries = entriesRef.current;
    const redraw = () => setDrawn(Array.from(entries, ([instanceKey, entry]) => [instanceKey, { ...entry }] as const));
    const clearTimer = (entry: SurfaceEntry) => {
      if (entry.timer !== null) clearTimeout(entry.timer);
      entry.timer = null;
    };
    const remove = (instanceKey: string) => {
      const entry = entries.get(instanceKey);
      if (!entry) return;
      clearTimer(entry);
      entries.delete(instanceKey);
      entry.container.remove();
      redraw();
    };
    return {
      attach(instanceKey, owner, placeholder, surface) {
        let entry = entries.get(instanceKey);
        if (!entry) {
          const container = document.createElement('div');
          container.className = SURFACE_CONTAINER_CLASSES;
          container.dataset.surfaceInstance = instanceKey;
          entry = { container, children: surface, owner: null, destination: null, timer: null };
          entries.set(instanceKey, entry);
        }
        clearTimer(entry);
        entry.destination = null;
        entry.owner = owner;
        entry.children = surface;
        moveNodeInto(placeholder, entry.container);
        redraw();
      },
      update(instanceKey, owner, surface) {
        const entry = entries.get(instanceKey);
        if (!entry || entry.owner !== owner || entry.children === surface) return;
        entry.children = surface;
        redraw();
      },
      release(instanceKey, owner) {
        const entry = entries.get(instanceKey);
        if (!entry || entry.owner !== owner) return;
        entry.owner = null;
        if (parkingRef.current) moveNodeInto(parkingRef.current, entry.container);
        // A surface attached again within this task (a page that re-renders it elsewhere) is kept.
        queueMicrotask(() => {
          if (entries.get(instanceKey) === entry && entry.owner === null && entry.destination === null) remove(instanceKey);
        });
      },
      discardWaitingElsewhere(pathname) {
        for (const [instanceKey, entry] of entries) {
          if (entry.owner === null && entry.destination !== null && entry.destination !== pathname) remove(instanceKey);
        }
      },
      transfer(instanceKeys, destinationPath) {
        for (const instanceKey of instanceKeys) {
          const entry = entries.get(instanceKey);
          if (!entry) continue;
          clearTimer(entry);
          entry.destination = destinationPath;
          entry.timer = setTimeout(() => {
            entry.timer = null;
            entry.destination = null;
            if (entry.owner === null && entries.get(instanceKey) === entry) remove(instanceKey);
          }, SURFACE_TRANSFER_TIMEOUT_MS);
        }
      },
    };
  }, []);

  // A transferred surface waits only for its destination: any other page discards it.
  useEffect(() => {
    pool.discardWaitingElsewhere(pathname);
  }, [pool, pathname]);

  useEffect(() => {
    const entries = entriesRef.current;
    return () => {
      for (const entry of entries.values()) {
        if (entry.timer !== null) clearTimeout(entry.timer);
        entry.timer = null;
      }
    };
  }, []);

  return (
    <SurfacePoolContext.Provider value={pool}>
      {children}
      <div ref={parkingRef} hidden data-slot="surface-pool-parking" />
      {drawn.map(([instanceKey, entry]) => createPortal(entry.children, entry.container, instanceKey))}
    </SurfacePoolContext.Provider>
  );
}
