// What reaches the project workspace from outside its own controls: Ctrl or Cmd with M (by the
// physical key, caught before anyone else) shows the surface picker, and a citation of one of this
// project's documents opens that document's tab.
import { useEffect, useRef } from 'react';
import { SOURCE_CITATION_OPENED_EVENT, onWindowEvent } from '../../platform/events';
import type { ProjectWorkspaceAction } from '../surfaces/projectWorkspaceState';
import { WORKSPACE_OWN_KINDS } from '../surfaces/workspaceOwnKinds';

/** Ctrl/Cmd+M without Shift or Alt, not held down. */
export function isPickerShortcut(event: KeyboardEvent): boolean {
  return event.code === 'KeyM' && (event.ctrlKey || event.metaKey) && !event.shiftKey && !event.altKey && !event.repeat;
}

export function useProjectWorkspaceEvents(projectId: string, dispatch: (action: ProjectWorkspaceAction) => void): void {
  const latest = useRef(dispatch);
  useEffect(() => {
    latest.current = dispatch;
  });

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (!isPickerShortcut(event)) return;
      event.preventDefault();
      event.stopPropagation();
      latest.current({ type: 'activate', surface: 'map' });
    };
    window.addEventListener('keydown', onKeyDown, { capture: true });
    const stopCitations = onWindowEvent(SOURCE_CITATION_OPENED_EVENT, (event) => {
      const { projectId: citedProject, documentId, name } = event.detail;
      if (citedProject !== projectId || documentId === undefined || documentId === '') return;
      latest.current({ type: 'open', surface: `${WORKSPACE_OWN_KINDS.document}:${documentId}`, label: name });
    });
    return () => {
      window.removeEventListener('keydown', onKeyDown, { capture: true });
      stopCitations();
    };
  }, [projectId]);
}
