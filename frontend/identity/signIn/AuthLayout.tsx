// The frame of the signed-out pages: the page's content in a narrow centred column and, on wide
// windows only, the illustration beside it. Inside the desktop shell the window moves by a strip
// across its top.
import type { ComponentPropsWithRef } from 'react';
import { useMediaQuery } from '../../platform/appearance';
import { DesktopDragRegion, mergeClassNames } from '../../platform/ui';
import { AuthEnginePanel } from './AuthEnginePanel';

export const WIDE_LAYOUT_QUERY = '(min-width: 1024px)';

export type AuthLayoutProps = ComponentPropsWithRef<'div'>;

export function AuthLayout({ className, children, ...props }: AuthLayoutProps) {
  const wide = useMediaQuery(WIDE_LAYOUT_QUERY);
  return (
    <div
      data-slot="auth-layout"
      className={mergeClassNames('grid min-h-dvh grid-cols-1 bg-background lg:grid-cols-2', className)}
      {...props}
    >
      <DesktopDragRegion />
      <main className="flex items-center justify-center px-6 py-8">
        <div className="w-full max-w-sm">{children}</div>
      </main>
      {wide && (
        // The illustration never makes the page taller than the window: it fills the column as it is.
        <aside className="relative bg-sunken">
          <AuthEnginePanel className="absolute inset-0" />
        </aside>
      )}
    </div>
  );
}
