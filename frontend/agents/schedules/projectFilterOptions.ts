// The projects a project filter lists for a search, and the props of the filter itself, which the
// pages of earlier subsystems are lent.
import type { ProjectAppearance } from '../../platform/ui';

export interface ProjectFilterOption {
  id: string;
  name: string;
  appearance?: ProjectAppearance | null;
}

export interface ProjectFilterPopoverProps {
  projects: readonly ProjectFilterOption[];
  /** The chosen project's id, or empty for all projects. */
  value: string;
  onChange: (projectId: string) => void;
  testIdPrefix?: string;
}

/** The projects whose lowered name contains the lowered, trimmed search. */
export function matchingProjects<Project extends ProjectFilterOption>(projects: readonly Project[], search: string): Project[] {
  const needle = search.trim().toLowerCase();
  return needle === '' ? [...projects] : projects.filter((project) => project.name.toLowerCase().includes(needle));
}
