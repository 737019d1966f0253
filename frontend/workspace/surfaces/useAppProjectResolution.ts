// The project an App opened without one runs in: read from the App's bindings to available
// projects. One binding decides alone; with several, the user's choice counts while it stays bound.
import { useEffect, useState } from 'react';
import { fetchApp, type AppBinding } from '../../apps/contracts';
import { fromAppDeclarationRef } from '../../platform';
import type { WorkspaceResource } from './workspaceLocation';

export interface AppProjectResolution {
  projectId: string | null;
  bindings: readonly AppBinding[];
  isLoading: boolean;
  hasError: boolean;
  select: (projectId: string) => void;
  retry: () => void;
}

interface Answer {
  appRef: string;
  attempt: number;
  bindings: readonly AppBinding[];
  hasError: boolean;
}

const NO_BINDINGS: readonly AppBinding[] = [];

/** The project of the bindings: the chosen one while bound, else the only one, else none. */
export function resolvedAppProject(bindings: readonly AppBinding[], chosen: string | null): string | null {
  if (chosen !== null && bindings.some((binding) => binding.projectId === chosen)) return chosen;
  return bindings.length === 1 ? (bindings[0]?.projectId ?? null) : null;
}

export function useAppProjectResolution(resource: WorkspaceResource): AppProjectResolution {
  const appRef = resource.kind === 'app' && resource.projectId === null ? resource.id : null;
  const [attempt, setAttempt] = useState(0);
  const [answer, setAnswer] = useState<Answer | null>(null);
  const [chosen, setChosen] = useState<string | null>(null);
  useEffect(() => {
    if (appRef === null) return undefined;
    const controller = new AbortController();
    fetchApp(fromAppDeclarationRef(appRef), controller.signal).then(
      (detail) => {
        const bindings = detail.bindings.filter((binding) => binding.status === 'available');
        setAnswer({ appRef, attempt, bindings, hasError: false });
      },
      () => {
        if (!controller.signal.aborted) setAnswer({ appRef, attempt, bindings: NO_BINDINGS, hasError: true });
      },
    );
    return () => controller.abort();
  }, [appRef, attempt]);

  const current = appRef !== null && answer?.appRef === appRef && answer.attempt === attempt ? answer : null;
  const bindings = current?.bindings ?? NO_BINDINGS;
  return {
    projectId: resource.projectId ?? resolvedAppProject(bindings, chosen),
    bindings,
    isLoading: appRef !== null && current === null,
    hasError: current?.hasError === true,
    select: setChosen,
    retry: () => setAttempt((value) => value + 1),
  };
}
