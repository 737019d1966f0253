// What the kinds' cards on the project overview share, so that every tab looks alike: the grid,
// the card and its covering link, and the empty tab with its create button.
import { Plus } from 'lucide-react';
import { Link } from 'react-router';
import { Button, FOCUS_RING_CLASSES, mergeClassNames } from '../../platform';
import { permissionDeniedProps } from '../projects/projectPermissions';
import type { SurfaceHubListProps } from './surfaceKinds';

/** The grid of a tab's cards, which the loading placeholders take too. */
export const HUB_GRID_CLASSES = 'grid grid-cols-1 gap-4 md:grid-cols-2 xl:grid-cols-3';
export const HUB_CARD_CLASSES = 'relative flex flex-col gap-2 rounded-(--card-radius) border bg-card p-4 text-card-foreground transition-colors hover:border-ring/50';
/** The link that covers a card; the card's own controls sit above it ("relative"). */
export const HUB_CARD_LINK_CLASSES = mergeClassNames('absolute inset-0 rounded-(--card-radius)', FOCUS_RING_CLASSES);

/** A create button that is a link when allowed, and disabled with the denial text otherwise. */
function CreateLink({ href, label, deniedReason }: { href: string; label: string; deniedReason: string | undefined }) {
  if (deniedReason !== undefined) {
    return (
      <span {...permissionDeniedProps(deniedReason)}>
        <Button type="button" disabled>
          <Plus aria-hidden="true" />
          {label}
        </Button>
      </span>
    );
  }
  return (
    <Button asChild>
      <Link to={href}>
        <Plus aria-hidden="true" />
        {label}
      </Link>
    </Button>
  );
}

export interface HubEmptyStateProps {
  title: string;
  description: string;
  /** The create button's words, and where it leads (the kind's "New"); no button without one. */
  createLabel: string;
  create: SurfaceHubListProps<unknown>['create'];
}

/** A tab whose list is empty: what the kind is for, and its create button. */
export function HubEmptyState({ title, description, createLabel, create }: HubEmptyStateProps) {
  return (
    <div className="flex flex-col items-center gap-3 rounded-(--card-radius) border border-dashed px-6 py-12 text-center">
      <h2 className="text-base font-semibold">{title}</h2>
      <p className="max-w-md text-sm text-muted-foreground">{description}</p>
      {create === null ? null : <CreateLink href={create.href} label={createLabel} deniedReason={create.deniedReason} />}
    </div>
  );
}
