// A shared artifact on its own page ("/d/:shareRef"), for anyone the share admits: the artifact in
// a frame that runs nothing, under a bar with its title, publisher and visibility. A restricted
// one asks a signed-out visitor to sign in and come back; every other failure reads "not found".
import { Loader2 } from 'lucide-react';
import { Link, useNavigate, useParams } from 'react-router';
import { useTexts } from '../../platform/i18n';
import { Badge, BrandMark, Button } from '../../platform/ui';
import { signOutAndLeave, useAuthSession } from '../../identity';
import { PlanHtmlPreview } from '../decisions/PlanHtmlPreview';
import { sharedArtifactSignInPath, useSharedArtifact } from './sharedArtifactPageState';
import type { SharedArtifactView } from '../sources/artifactSharing';

function Notice({ id, children }: { id: string; children: React.ReactNode }) {
  return (
    <main id={id} className="flex min-h-dvh items-center justify-center bg-background p-6 text-foreground">
      <div className="flex w-full max-w-sm flex-col items-center gap-4 text-center">
        <BrandMark format="signature" treatment="color" className="h-7 w-auto" />
        {children}
      </div>
    </main>
  );
}

function SignedInAs({ signInPath }: { signInPath: string }) {
  const { t } = useTexts('panels');
  const session = useAuthSession();
  const email = session.data?.user.email;
  if (!email) return null;
  return (
    <p className="text-sm text-muted-foreground">
      {`${t('artifactShare.signedInAs')} ${email}.`}{' '}
      <button type="button" className="text-primary underline underline-offset-2" onClick={() => void signOutAndLeave(signInPath).catch(() => undefined)}>
        {t('artifactShare.switchAccount')}
      </button>
    </p>
  );
}

function ArtifactView({ view }: { view: SharedArtifactView }) {
  const { t } = useTexts('panels');
  return (
    <main className="flex h-dvh flex-col bg-background text-foreground">
      <header id="shared-artifact-topbar" className="flex min-h-14 flex-wrap items-center gap-3 border-b border-border px-4 py-2">
        <BrandMark format="isotype" treatment="color" className="size-6" />
        <div className="flex min-w-0 flex-1 flex-col">
          <h1 id="shared-artifact-name" className="truncate text-sm font-semibold" title={view.title}>
            {view.title}
          </h1>
          <p className="truncate text-xs text-muted-foreground">{t('artifactShare.publishedBy', { name: view.publisher.organizationName })}</p>
        </div>
        <Badge id="shared-artifact-access" variant="secondary">
          {t(`artifactShare.access.${view.access}`)}
        </Badge>
        {view.openInQuarlentPath ? (
          <Button asChild variant="outline" size="sm">
            <Link to={view.openInQuarlentPath}>{t('artifactShare.openInQuarlent')}</Link>
          </Button>
        ) : null}
      </header>
      <div className="min-h-0 flex-1">
        {/* An origin of its own keeps a document anyone may share away from the page, and lets the
            browser draw a long one apart from the page's own work. */}
        <PlanHtmlPreview html={view.html} title={view.title} isolated />
      </div>
    </main>
  );
}

export function SharedArtifactPage() {
  const { t } = useTexts('panels');
  const navigate = useNavigate();
  const shareRef = useParams().shareRef ?? '';
  const state = useSharedArtifact(shareRef);
  const signInPath = sharedArtifactSignInPath(shareRef);
  switch (state.status) {
    case 'loading':
      return (
        <main id="shared-artifact-loading" aria-busy="true" className="flex min-h-dvh flex-col items-center justify-center gap-4 bg-background">
          <BrandMark id="shared-artifact-loading-logo" format="isotype" treatment="color" className="size-10" />
          <Loader2 className="size-5 animate-spin text-muted-foreground" aria-hidden="true" />
          <span className="sr-only">{t('artifactShare.loading')}</span>
        </main>
      );
    case 'sign-in':
      return (
        <Notice id="shared-artifact-sign-in">
          <h1 className="text-lg font-semibold">{t('artifactShare.signInTitle')}</h1>
          <Button type="button" onClick={() => void navigate(signInPath)}>
            {t('artifactShare.signIn')}
          </Button>
        </Notice>
      );
    case 'unavailable':
      return (
        <Notice id="shared-artifact-unavailable">
          <h1 className="text-lg font-semibold">{t('artifactShare.unavailableTitle')}</h1>
          <p className="text-sm text-muted-foreground">{t('artifactShare.unavailableBody')}</p>
          <Button type="button" variant="outline" onClick={() => void navigate('/')}>
            {t('artifactShare.goHome')}
          </Button>
          <SignedInAs signInPath={signInPath} />
        </Notice>
      );
    case 'ready':
      return <ArtifactView view={state.view} />;
  }
}
