// The project an App opened without one runs in: read from the App's bindings to available
// projects. One binding decides alone; with several, the user's choice counts while it stays bound.
import { useMemo, useState } from 'react';
import { APP_RESOURCE, type AppBinding } from '../../apps/contracts';
import { useResource } from '../../platform/cache';
import type { WorkspaceResource } from '../surfaces/workspaceLocation';

export interface AppProjectResolution {
  projectId: string | null;
  bindings: readonly AppBinding[];
  isLoading: boolean;
  hasError: boolean;
  select: (projectId: string) => void;
  retry: () => void;
}

const NO_BINDINGS: readonly AppBinding[] = [];

/** The project of the bindings: the chosen one while bound, else the only one, else none. */
export function resolvedAppProject(bindings: readonly AppBinding[], chosen: string | null): string | null {
  if (chosen !== null && bindings.some((binding) => binding.projectId === chosen)) return chosen;
  return bindings.length === 1 ? (bindings[0]?.projectId ?? null) : null;
}

export function useAppProjectResolution(resource: WorkspaceResource): AppProjectResolution {
  const appRef = resource.kind === 'app' && resource.projectId === null ? resource.id : null;
  const { state, reload } = useResource(APP_RESOURCE, appRef);
  const [chosen, setChosen] = useState<string | null>(null);
  const detail = appRef !== null && state.status === 'ready' ? state.data : null;
  const bindings = useMemo(() => detail?.bindings.filter((binding) => binding.status === 'available') ?? NO_BINDINGS, [detail]);
  return {
    projectId: resource.projectId ?? resolvedAppProject(bindings, chosen),
    bindings,
    isLoading: appRef !== null && state.status === 'loading',
    hasError: appRef !== null && state.status === 'error',
    select: setChosen,
    retry: () => void reload(),
  };
}
