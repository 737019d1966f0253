import { BrandMark } from '../../platform';

/** The full-page loading screen while the session and the organization are made ready. */
export function AppBootLoading() {
  return (
    <div
      data-slot="app-boot-loading"
      role="status"
      aria-busy="true"
      aria-label="Opening Quarlent"
      className="flex min-h-screen items-center justify-center bg-background"
    >
      <BrandMark format="signature" accessibleName="" className="h-8 w-auto" />
    </div>
  );
}
