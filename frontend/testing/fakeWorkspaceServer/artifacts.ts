// The artifacts agents publish in chats: their HTML, their share state (link, visibility, invited
// members, views) and the public read of a shared one. `publicLinksAllowed` is the organization's
// switch: off, a public artifact opens only for the organization.
import { apiError, json, readBody, type FakeServer, type FakeServerArea, type FakeSession, type RouteContext } from './fakeServerKit';

type Access = 'restricted' | 'organization' | 'public';
const ACCESS: readonly Access[] = ['restricted', 'organization', 'public'];
const PUBLIC_LINK_DAYS = 30;

export interface FakeArtifact {
  id: string;
  chatId: string;
  organizationId: string;
  authorId: string;
  title: string;
  html: string;
  version: number;
  share: { ref: string; generalAccess: Access; publicExpiresAt: string | null; viewCount: number } | null;
  members: string[];
  /** A content read answers this status instead. */
  contentStatus?: 404 | 500;
}

interface MemberLookup {
  readonly auth?: { readonly members: readonly { organizationId: string; userId: string; role: string }[] };
}

export class FakeArtifacts implements FakeServerArea {
  readonly artifacts = new Map<string, FakeArtifact>();
  /** Organizations whose policy forbids public links. */
  readonly publicLinksForbidden = new Set<string>();
  private server: (FakeServer & MemberLookup) | null = null;
  private nextRef = 1;

  add(fields: Pick<FakeArtifact, 'id' | 'chatId' | 'organizationId' | 'authorId'> & Partial<FakeArtifact>): FakeArtifact {
    const artifact: FakeArtifact = { title: 'Artifact', html: '<p>Artifact</p>', version: 1, share: null, members: [], ...fields };
    this.artifacts.set(artifact.id, artifact);
    return artifact;
  }

  /** Gives the artifact a link with the visibility, as a test's starting point. */
  share(artifactId: string, generalAccess: Access, ref = `ref-${String(this.nextRef++)}`): string {
    const artifact = this.artifacts.get(artifactId);
    if (!artifact) throw new Error(`no artifact ${artifactId}`);
    artifact.share = { ref, generalAccess, publicExpiresAt: generalAccess === 'public' ? this.publicExpiry() : null, viewCount: 0 };
    return ref;
  }

  install(server: FakeServer): void {
    this.server = server;
    const base = '/chats/:chatId/artifacts/:artifactId/share';
    server.route('GET', base, (context) => this.withArtifact(context, (artifact) => this.state(artifact)));
    server.route('PUT', base, (context) =>
      this.withArtifact(context, (artifact) => {
        const generalAccess = readBody(context.body)?.generalAccess;
        if (!ACCESS.includes(generalAccess as Access)) return apiError(400, 'INVALID_REQUEST', 'generalAccess is invalid');
        if (generalAccess === 'public' && !this.publicAllowed(artifact)) return apiError(403, 'PUBLIC_LINKS_DISABLED', 'Public links are disabled');
        artifact.share ??= this.newShare();
        artifact.share.generalAccess = generalAccess as Access;
        artifact.share.publicExpiresAt = generalAccess === 'public' ? this.publicExpiry() : null;
        return this.state(artifact);
      }),
    );
    server.route('POST', base, (context) =>
      this.withArtifact(context, (artifact) => {
        artifact.share ??= this.newShare();
        return this.state(artifact);
      }),
    );
    server.route('POST', `${base}/reset`, (context) =>
      this.withArtifact(context, (artifact) => {
        artifact.share = { ...(artifact.share ?? this.newShare()), ref: `ref-${String(this.nextRef++)}`, viewCount: 0 };
        return this.state(artifact);
      }),
    );
    server.route('GET', `${base}/candidates`, (context) =>
      this.withArtifact(context, (artifact) => {
        const query = (context.url.searchParams.get('q') ?? '').trim().toLowerCase();
        const candidates = this.organizationUsers(artifact.organizationId)
          .filter((user) => user.id !== artifact.authorId && !artifact.members.includes(user.id))
          .filter((user) => user.name.toLowerCase().includes(query) || user.email.toLowerCase().includes(query))
          .map((user) => ({ userId: user.id, name: user.name, email: user.email }));
        return json(candidates);
      }),
    );
    server.route('POST', `${base}/members`, (context) =>
      this.withArtifact(context, (artifact) => {
        const userId = readBody(context.body)?.userId;
        if (typeof userId !== 'string' || !this.organizationUsers(artifact.organizationId).some((user) => user.id === userId)) {
          return apiError(400, 'INVALID_REQUEST', 'userId is not a member of the organization');
        }
        if (!artifact.members.includes(userId)) artifact.members.push(userId);
        artifact.share ??= this.newShare();
        return this.state(artifact);
      }),
    );
    server.route('DELETE', `${base}/members/:userId`, (context) =>
      this.withArtifact(context, (artifact) => {
        artifact.members = artifact.members.filter((id) => id !== context.params.userId);
        return this.state(artifact);
      }),
    );
    server.route('GET', '/artifact-share/:shareRef', ({ params, session }) => this.publicRead(params.shareRef ?? '', session));
    server.route('GET', '/chats/:chatId/artifacts', ({ params, session }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Not signed in');
      const listed = [...this.artifacts.values()].filter((artifact) => artifact.chatId === params.chatId && artifact.organizationId === session.activeOrganizationId);
      return json({ artifacts: listed.map(({ id, title, version }) => ({ id, title, version, createdAt: '2026-01-05T10:00:00.000Z' })) });
    });
    server.route('GET', '/chats/:chatId/artifacts/:artifactId/content', (context) =>
      this.withArtifact(context, (artifact) => {
        if (artifact.contentStatus === 404) return apiError(404, 'NOT_FOUND', 'Artifact not found');
        if (artifact.contentStatus === 500) return apiError(500, 'INTERNAL', 'The artifact store failed');
        return new Response(artifact.html, { headers: { 'content-type': 'text/html; charset=utf-8' } });
      }),
    );
  }

  private publicRead(ref: string, session: FakeSession | null): Response {
    const artifact = [...this.artifacts.values()].find((candidate) => candidate.share?.ref === ref);
    if (!artifact?.share) return apiError(404, 'NOT_FOUND', 'Share not found');
    const access = this.effectiveAccess(artifact);
    const inOrganization = session !== null && this.organizationUsers(artifact.organizationId).some((user) => user.id === session.userId);
    const allowed =
      access === 'public' ||
      (access === 'organization' && inOrganization) ||
      (session !== null && (session.userId === artifact.authorId || artifact.members.includes(session.userId) || this.isAdmin(artifact.organizationId, session.userId)));
    if (!allowed) return session === null ? apiError(401, 'UNAUTHORIZED', 'Sign in to view this document') : apiError(404, 'NOT_FOUND', 'Share not found');
    artifact.share.viewCount += 1;
    const organization = this.server?.organizations.get(artifact.organizationId);
    return json({
      title: artifact.title,
      html: artifact.html,
      access,
      publisher: { organizationName: organization?.name ?? '' },
      ...(inOrganization ? { openInQuarlentPath: `/chats/${encodeURIComponent(artifact.chatId)}` } : {}),
    });
  }

  private withArtifact(context: RouteContext, handle: (artifact: FakeArtifact) => Response): Response {
    const session = context.session;
    if (!session) return apiError(401, 'UNAUTHORIZED', 'Not signed in');
    const artifact = this.artifacts.get(context.params.artifactId ?? '');
    if (!artifact || artifact.chatId !== context.params.chatId || artifact.organizationId !== session.activeOrganizationId) {
      return apiError(404, 'NOT_FOUND', 'Artifact not found');
    }
    return handle(artifact);
  }

  private newShare(): NonNullable<FakeArtifact['share']> {
    return { ref: `ref-${String(this.nextRef++)}`, generalAccess: 'restricted', publicExpiresAt: null, viewCount: 0 };
  }

  private publicExpiry(): string {
    return new Date(Date.now() + PUBLIC_LINK_DAYS * 24 * 3600 * 1000).toISOString();
  }

  private publicAllowed(artifact: FakeArtifact): boolean {
    return !this.publicLinksForbidden.has(artifact.organizationId);
  }

  private effectiveAccess(artifact: FakeArtifact): Access {
    const chosen = artifact.share?.generalAccess ?? 'restricted';
    const expired = artifact.share?.publicExpiresAt != null && Date.parse(artifact.share.publicExpiresAt) < Date.now();
    return chosen === 'public' && (!this.publicAllowed(artifact) || expired) ? 'organization' : chosen;
  }

  private isAdmin(organizationId: string, userId: string): boolean {
    return (this.server?.auth?.members ?? []).some(
      (member) => member.organizationId === organizationId && member.userId === userId && /\b(owner|admin)\b/.test(member.role),
    );
  }

  private organizationUsers(organizationId: string) {
    const ids = (this.server?.auth?.members ?? []).filter((member) => member.organizationId === organizationId).map((member) => member.userId);
    return ids.map((id) => this.server?.users.get(id)).filter((user) => user !== undefined);
  }

  private person(userId: string) {
    const user = this.server?.users.get(userId);
    return { userId, name: user?.name ?? '', email: user?.email ?? '' };
  }

  private state(artifact: FakeArtifact): Response {
    const share = artifact.share;
    return json({
      share: share
        ? {
            generalAccess: share.generalAccess,
            effectiveAccess: this.effectiveAccess(artifact),
            publicExpiresAt: share.publicExpiresAt,
            path: `/d/${share.ref}`,
            viewCount: share.viewCount,
          }
        : null,
      organizationName: this.server?.organizations.get(artifact.organizationId)?.name ?? '',
      publicLinksAllowed: this.publicAllowed(artifact),
      author: this.person(artifact.authorId),
      members: artifact.members.map((id) => this.person(id)),
    });
  }
}
