// The parameter tables' part of a project's workspace: a table deleted elsewhere closes its tab.
import { useEffect } from 'react';
import { PARAMETER_TABLES_CHANGED_EVENT, onWindowEvent } from '../../platform/events';
import { parameterTableSurfaceId, type SurfaceKindProviderProps } from '../../workspace/contracts';

export function ParameterTableWorkspaceProvider({ projectId, host, children }: SurfaceKindProviderProps) {
  useEffect(
    () =>
      onWindowEvent(PARAMETER_TABLES_CHANGED_EVENT, (event) => {
        const { projectId: tableProject, removedId } = event.detail;
        if (tableProject === projectId && removedId !== undefined && removedId !== '') host.close(parameterTableSurfaceId(removedId));
      }),
    [projectId, host],
  );
  return children;
}
