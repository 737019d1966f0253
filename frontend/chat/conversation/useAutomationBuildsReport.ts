// Tells the hosting workspace which automations the chat's current run is building: each time the
// list changes, and an empty list once the view goes, so nothing stays marked as being built.
import { useEffect, useLayoutEffect, useRef } from 'react';

const NOTHING_BUILT: readonly string[] = Object.freeze([]);

export function useAutomationBuildsReport(automationIds: readonly string[], report: ((automationIds: readonly string[]) => void) | undefined): void {
  useEffect(() => {
    report?.(automationIds);
  }, [automationIds, report]);
  const latest = useRef(report);
  useLayoutEffect(() => {
    latest.current = report;
  });
  useEffect(() => () => latest.current?.(NOTHING_BUILT), []);
}
