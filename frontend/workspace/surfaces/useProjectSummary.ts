// The project a workspace shows: what is known at once (the project a chat was just created in, or
// the cached summary), then GET projects/{id} through the resource cache, always read again. An
// answer for a project the workspace no longer shows is dropped; a failure is kept beside the last
// known summary, so the workspace stays usable on cached data.
import { useEffect, useState } from 'react';
import { ApiRequestError, isErrorCode, loadCachedResource, peekCachedResource, type ApiErrorInfo, type ProjectAppearance } from '../../platform';
import { fetchProject } from '../projects/projectsClient';
import type { Project } from '../projects/projectRecords';

/** What is known of a project before its summary loads. */
export interface KnownProject {
  id: string;
  name: string;
  canManageAccess?: boolean;
  appearance?: ProjectAppearance | null;
}

export interface ProjectSummaryState {
  summary: KnownProject | null;
  /** The last load's failure. */
  error: ApiErrorInfo | null;
}

export function projectSummaryKey(projectId: string): string {
  return `project:${projectId}:summary`;
}

function knownAtStart(projectId: string, initialProject: KnownProject | undefined): KnownProject | null {
  if (initialProject?.id === projectId) return initialProject;
  return peekCachedResource<Project>(projectSummaryKey(projectId)) ?? null;
}

/** The failure's body, with "PROJECT_LOAD_FAILED" for a code that has no text of its own. */
function projectLoadError(error: unknown): ApiErrorInfo {
  const info = error instanceof ApiRequestError ? error.info : null;
  return info !== null && isErrorCode(info.code) && info.code !== 'UNKNOWN' ? info : { code: 'PROJECT_LOAD_FAILED' };
}

interface Shown extends ProjectSummaryState {
  projectId: string;
}

export function useProjectSummary(projectId: string, initialProject?: KnownProject): ProjectSummaryState {
  const [shown, setShown] = useState<Shown>(() => ({ projectId, summary: knownAtStart(projectId, initialProject), error: null }));

  useEffect(() => {
    let isLive = true;
    loadCachedResource(projectSummaryKey(projectId), () => fetchProject(projectId), { revalidate: true }).then(
      (project) => {
        if (isLive) setShown({ projectId, summary: project, error: null });
      },
      (error: unknown) => {
        if (!isLive) return;
        const info = projectLoadError(error);
        setShown((previous) => ({
          projectId,
          summary: previous.projectId === projectId ? previous.summary : knownAtStart(projectId, initialProject),
          error: info,
        }));
      },
    );
    return () => {
      isLive = false;
    };
    // The initial project only seeds the first value of its project.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [projectId]);

  if (shown.projectId === projectId) return shown;
  return { summary: knownAtStart(projectId, initialProject), error: null };
}
