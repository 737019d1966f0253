import { useContext, useLayoutEffect, useMemo, useRef, type ReactNode } from 'react';
import { SURFACE_CONTAINER_CLASSES } from './SurfacePoolProvider';
import { SurfacePoolContext } from './surfacePoolContext';

export interface PersistentSurfaceProps {
  /** Names the surface across pages ("app:<appId>", "<kind>:<projectId>:<id>"). */
  instanceKey: string;
  children: ReactNode;
}

/**
 * Shows a surface that outlives this page: inside a pool its content lives in the pool and is only
 * placed here, so a page that shows the same instance key next finds it as it was.
 */
export function PersistentSurface({ instanceKey, children }: PersistentSurfaceProps) {
  const pool = useContext(SurfacePoolContext);
  const placeholderRef = useRef<HTMLDivElement>(null);
  const latestChildren = useRef(children);
  // A fresh owner token for every key this component shows.
  const owner = useMemo(() => Symbol(instanceKey), [instanceKey]);

  useLayoutEffect(() => {
    latestChildren.current = children;
  });

  useLayoutEffect(() => {
    const placeholder = placeholderRef.current;
    if (!pool || !placeholder) return;
    pool.attach(instanceKey, owner, placeholder, latestChildren.current);
    return () => pool.release(instanceKey, owner);
  }, [pool, instanceKey, owner]);

  useLayoutEffect(() => {
    pool?.update(instanceKey, owner, children);
  }, [pool, instanceKey, owner, children]);

  if (!pool) return <>{children}</>;
  return <div ref={placeholderRef} data-slot="persistent-surface" className={SURFACE_CONTAINER_CLASSES} />;
}
