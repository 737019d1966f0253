// Where the snapshot page finds the renderers of the subsystems after the workspace: the app hands in
// the loader of the module that registers them at start-up, and the module itself loads only with the
// page. Until then there are none.
let loadLaterRenderers: () => Promise<unknown> = () => Promise.resolve();
let loading: Promise<unknown> | null = null;

export function setSnapshotRenderersSource(load: () => Promise<unknown>): void {
  loadLaterRenderers = load;
  loading = null;
}

/** The one load of the registering module; a failed load is tried again by the next call. */
export function loadSnapshotRenderers(): Promise<unknown> {
  if (loading === null) {
    const started = loadLaterRenderers();
    loading = started;
    started.catch(() => {
      if (loading === started) loading = null;
    });
  }
  return loading;
}
