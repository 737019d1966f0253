// The page-wide state the signed-in frame resets: on an organization change, in the capture phase
// so before any view reloads for the new organization, and when the frame unmounts (sign-out,
// settings). A module with such state adds one row here.
import { useLayoutEffect } from 'react';
import { clearResourceCache } from '../../platform/cache';
import { ORGANIZATION_CHANGED_EVENT, onWindowEvent } from '../../platform/events';
import { resetDocumentUploadsIfLoaded } from '../documents/documentUploadsReset';

export interface SignedInReset {
  reset: () => void;
  /**
   * Whether the frame also runs it on "organization-changed". The resource cache is not: its one
   * capturing listener is installed at start-up, before any view listens.
   */
  onOrganizationChange: boolean;
}

export const SIGNED_IN_RESETS: readonly SignedInReset[] = [
  { reset: clearResourceCache, onOrganizationChange: false },
  { reset: resetDocumentUploadsIfLoaded, onOrganizationChange: true },
];

/** Registers the organization-change resets in the capture phase; runs every reset on unmount. */
export function useSignedInResets(resets: readonly SignedInReset[] = SIGNED_IN_RESETS): void {
  useLayoutEffect(() => {
    const stops = resets
      .filter((entry) => entry.onOrganizationChange)
      .map((entry) => onWindowEvent(ORGANIZATION_CHANGED_EVENT, entry.reset, { capture: true }));
    return () => {
      for (const stop of stops) stop();
      for (const entry of resets) entry.reset();
    };
  }, [resets]);
}
