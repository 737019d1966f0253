import { useLayoutEffect } from 'react';
import { holdIdleWork } from '../../platform/routing';
import { BrandMark } from '../../platform/ui';

/**
 * The full-page loading screen while the session and the organization are made ready. It lies fixed
 * over the window, so that a page rendering covered behind it keeps the place it will show in.
 * While it shows, the preloads asked for at idle wait (as behind a covered page): the screen's idle
 * time falls between the start-up's reads, and a module fetched and compiled then would hold up
 * the next read or the page's render.
 */
export function AppBootLoading() {
  useLayoutEffect(() => holdIdleWork(), []);
  return (
    <div
      data-slot="app-boot-loading"
      role="status"
      aria-busy="true"
      aria-label="Opening Quarlent"
      className="fixed inset-0 z-50 flex items-center justify-center bg-background"
    >
      <BrandMark format="signature" accessibleName="" className="h-8 w-auto" />
    </div>
  );
}
