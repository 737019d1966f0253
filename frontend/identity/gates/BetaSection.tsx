// The frame that the closed-beta gate's main sections share (a badge over the heading and its
// text), and the organization name field of the application and the approved form.
import { useId, type ReactNode } from 'react';
import { Badge, Input, Label, type BadgeProps } from '../../platform/ui';
import { ORGANIZATION_NAME_LENGTH } from './betaApplicationForm';

export interface BetaSectionProps {
  /** The section's `data-slot`. */
  slot: string;
  badge: string;
  badgeVariant: NonNullable<BadgeProps['variant']>;
  title: string;
  body: string;
  /** Changes are announced politely to assistive technology. */
  live?: boolean;
  children: ReactNode;
}

export function BetaSection({ slot, badge, badgeVariant, title, body, live = false, children }: BetaSectionProps) {
  const titleId = useId();
  return (
    <section data-slot={slot} aria-live={live ? 'polite' : undefined} aria-labelledby={titleId} className="flex flex-col gap-4">
      <Badge variant={badgeVariant}>{badge}</Badge>
      <div className="flex flex-col gap-1">
        <h1 id={titleId} className="text-2xl font-semibold tracking-tight">
          {title}
        </h1>
        <p className="text-sm text-muted-foreground">{body}</p>
      </div>
      {children}
    </section>
  );
}

export interface OrganizationNameFieldProps {
  id: string;
  label: string;
  value: string;
  onChange: (value: string) => void;
}

export function OrganizationNameField({ id, label, value, onChange }: OrganizationNameFieldProps) {
  return (
    <div className="flex flex-col gap-1.5">
      <Label htmlFor={id}>{label}</Label>
      <Input
        id={id}
        required
        minLength={ORGANIZATION_NAME_LENGTH.min}
        maxLength={ORGANIZATION_NAME_LENGTH.max}
        autoComplete="organization"
        value={value}
        onChange={(event) => onChange(event.target.value)}
      />
    </div>
  );
}
