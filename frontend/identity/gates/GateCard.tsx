import { CircleAlert } from 'lucide-react';
import type { ReactNode } from 'react';
import { Alert, AlertDescription, Card, CardContent } from '../../platform/ui';

export interface GateCardProps {
  /** A single muted message shown in place of content. */
  message?: string;
  children?: ReactNode;
}

/** The frame of the gates' own screens: a bordered card of medium width in the middle of the page. */
export function GateCard({ message, children }: GateCardProps) {
  return (
    <div data-slot="gate-card" className="flex min-h-screen items-center justify-center bg-background p-6">
      <Card className="w-full max-w-md border">
        <CardContent className="flex flex-col gap-4 p-6">
          {message !== undefined ? <p className="text-sm text-muted-foreground">{message}</p> : children}
        </CardContent>
      </Card>
    </div>
  );
}

/** A failure shown on a gate's screen, with the alert icon. */
export function GateError({ className, children }: { className?: string; children: ReactNode }) {
  return (
    <Alert variant="destructive">
      <CircleAlert aria-hidden="true" />
      <AlertDescription className={className}>{children}</AlertDescription>
    </Alert>
  );
}
