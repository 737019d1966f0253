// The project a workspace shows: what is known at once (the cached summary, or the project a chat
// was just created in), then GET projects/{id} as a resource, always read again. A failure is kept
// beside the last known summary, so the workspace stays usable on cached data.
import { useMemo } from 'react';
import { ApiRequestError, type ApiErrorInfo } from '../../platform/api';
import { defineResource, useResource } from '../../platform/cache';
import { isErrorCode } from '../../platform/i18n';
import { type ProjectAppearance } from '../../platform/ui';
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

/** The failure's body, with "PROJECT_LOAD_FAILED" for a code that has no text of its own. */
function projectLoadError(error: unknown): ApiErrorInfo {
  const info = error instanceof ApiRequestError ? error.info : null;
  return info !== null && isErrorCode(info.code) && info.code !== 'UNKNOWN' ? info : { code: 'PROJECT_LOAD_FAILED' };
}

export const PROJECT_SUMMARY_RESOURCE = defineResource<{ projectId: string }, Project>({
  key: ({ projectId }) => projectSummaryKey(projectId),
  load: ({ projectId }, signal) => fetchProject(projectId, signal),
  revalidate: true,
  errorInfo: projectLoadError,
});

export function useProjectSummary(projectId: string, initialProject?: KnownProject): ProjectSummaryState {
  const { state } = useResource(PROJECT_SUMMARY_RESOURCE, { projectId });
  const known = initialProject?.id === projectId ? initialProject : null;
  return useMemo(() => {
    switch (state.status) {
      case 'ready':
        return { summary: state.data, error: state.refreshError };
      case 'error':
        return { summary: known, error: state.error };
      case 'loading':
        return { summary: known, error: null };
      default: {
        const never: never = state;
        return never;
      }
    }
  }, [state, known]);
}
