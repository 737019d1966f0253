// The page an outside renderer loads to draw one surface alone: the request it leaves in the page's
// global names a registered renderer and its props. The surface then sends its requests to the
// snapshot API base, which the outside renderer answers; without a renderer to run, the page says
// that the view is unavailable and the API base stays as it was.
import { useEffect, useState, type ReactNode } from 'react';
import { configuredApiBase, setApiBase } from '../../platform/api';
import { HtmlDocumentSnapshot } from './HtmlDocumentSnapshot';
import {
  SNAPSHOT_API_BASE,
  SNAPSHOT_REQUEST_GLOBAL,
  readSnapshotRequest,
  registerSnapshotRenderer,
  snapshotElement,
  type SnapshotRequest,
} from './snapshotRenderers';
import { loadSnapshotRenderers } from './snapshotRenderersSource';
import { SNAPSHOT_UNAVAILABLE, SNAPSHOT_UNAVAILABLE_LANGUAGE } from './surfaceSnapshotTexts';

registerSnapshotRenderer('html-document', HtmlDocumentSnapshot);

export function SurfaceSnapshotPage() {
  const [request] = useState(() => readSnapshotRequest(Reflect.get(window, SNAPSHOT_REQUEST_GLOBAL)));
  if (request === null) return <SnapshotUnavailable />;
  return <RegisteredSnapshot request={request} />;
}

/**
 * Whether the later subsystems' renderers had their chance to register: their load ended, either
 * way (when it fails, only their renderers are missing).
 */
function useLaterRenderersSettled(): boolean {
  const [settled, setSettled] = useState(false);
  useEffect(() => {
    let live = true;
    const settle = () => {
      if (live) setSettled(true);
    };
    loadSnapshotRenderers().then(settle, settle);
    return () => {
      live = false;
    };
  }, []);
  return settled;
}

/** The request's renderer, once every renderer that can be registered is. */
function RegisteredSnapshot({ request }: { request: SnapshotRequest }) {
  if (!useLaterRenderersSettled()) return null;
  const surface = snapshotElement(request);
  return surface === null ? <SnapshotUnavailable /> : <SnapshotRoot>{surface}</SnapshotRoot>;
}

function SnapshotRoot({ children }: { children: ReactNode }) {
  // Switched while drawing, before the surface's own effects send anything; put back when it goes.
  const [previousBase] = useState(() => {
    const previous = configuredApiBase();
    setApiBase(SNAPSHOT_API_BASE);
    return previous;
  });
  useEffect(() => {
    setApiBase(SNAPSHOT_API_BASE);
    return () => setApiBase(previousBase);
  }, [previousBase]);
  return (
    <main data-snapshot-root="" className="flex h-dvh w-full flex-col overflow-hidden bg-background text-foreground">
      {children}
    </main>
  );
}

function SnapshotUnavailable() {
  return (
    <p role="alert" lang={SNAPSHOT_UNAVAILABLE_LANGUAGE} className="p-6 text-sm text-muted-foreground">
      {SNAPSHOT_UNAVAILABLE}
    </p>
  );
}
