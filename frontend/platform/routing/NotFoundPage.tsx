import { Link } from 'react-router';
import { ROUTE_PATHS } from './routePaths';
import { BrandMark } from '../ui/BrandMark';
import { Button } from '../ui/Button';
import { StatusPill } from '../ui/StatusPill';

// Fixed English texts: the page needs neither a session nor the organization's language.
export function NotFoundPage() {
  return (
    <main data-slot="not-found-page" className="flex min-h-screen items-center justify-center bg-sunken p-6 text-foreground">
      <div className="flex w-full max-w-md flex-col items-center gap-4 rounded-xl border border-border bg-card p-8 text-center shadow-sm">
        <BrandMark format="signature" treatment="color" />
        <StatusPill state="failure" label="Error 404" />
        <h1 className="text-xl font-semibold">Page not found</h1>
        <p className="text-sm text-muted-foreground">The address you opened does not match any application page.</p>
        <Button asChild>
          <Link to={ROUTE_PATHS.projects}>Back to my projects</Link>
        </Button>
      </div>
    </main>
  );
}
