// Runs a view's action when the active organization changes (another one, its name or its default
// language), for as long as the view is mounted. The action is always the latest render's, so the
// view need not listen again when what the action reads changes.
import { useEffect, useEffectEvent } from 'react';
import { ORGANIZATION_CHANGED_EVENT, onWindowEvent } from './windowEvents';

export function useOrganizationChange(action: (change: Event) => void): void {
  const run = useEffectEvent(action);
  useEffect(() => onWindowEvent(ORGANIZATION_CHANGED_EVENT, (change: Event) => run(change)), []);
}
