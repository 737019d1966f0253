// The signed-in user's project list for every signed-in page: `ProjectsProvider` keeps one
// `ProjectListStore` that follows the list's announcements, and `useProjects` reads it.
import { createContext, use, useEffect, useMemo, useState, useSyncExternalStore, type ReactNode } from 'react';
import { ProjectListStore, type ProjectListState } from './projectListStore';
import type { Project } from './projectRecords';

export interface ProjectsContextValue extends ProjectListState {
  reload: () => Promise<void>;
  /** The list as it stands now (after an awaited reload, the reloaded one); null before the first. */
  currentProjects: () => readonly Project[] | null;
  insertProject: (project: Project) => void;
  removeProject: (projectId: string) => void;
  alternarPin: (projectId: string, pinned: boolean) => Promise<void>;
}

const NO_PROVIDER: ProjectsContextValue = Object.freeze({
  projects: null,
  isLoading: true,
  error: false,
  fijando: new Set<string>(),
  reload: () => Promise.resolve(),
  currentProjects: () => null,
  insertProject: () => undefined,
  removeProject: () => undefined,
  alternarPin: () => Promise.resolve(),
});

export const ProjectsContext = createContext<ProjectsContextValue>(NO_PROVIDER);

export function useProjects(): ProjectsContextValue {
  return use(ProjectsContext);
}

export interface ProjectsProviderProps {
  children: ReactNode;
  /** The store to show; tests pass their own. */
  store?: ProjectListStore;
}

export function ProjectsProvider({ children, store: givenStore }: ProjectsProviderProps) {
  const [store] = useState(() => givenStore ?? new ProjectListStore());
  useEffect(() => store.start(), [store]);
  const state = useSyncExternalStore(store.subscribe, store.getState);
  const [actions] = useState(() => ({
    reload: () => store.load(),
    currentProjects: () => store.getState().projects,
    insertProject: store.insertProject,
    removeProject: store.removeProject,
    alternarPin: store.alternarPin,
  }));
  const value = useMemo<ProjectsContextValue>(() => ({ ...state, ...actions }), [state, actions]);
  return <ProjectsContext value={value}>{children}</ProjectsContext>;
}
