import { BrandMark } from '../../platform';

/**
 * The full-page loading screen while the session and the organization are made ready. It lies fixed
 * over the window, so that a page rendering covered behind it keeps the place it will show in.
 */
export function AppBootLoading() {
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
