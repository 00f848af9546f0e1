// The palm and face guide pictures: small line drawings of our own, shown in
// the empty photo frame and in place of an expired photo.

export function PalmGuidePicture({ title }: { title: string }) {
  return (
    <svg className="biometric-guide-picture" data-guide="palm" viewBox="0 0 120 150" role="img" aria-label={title}>
      <path
        d="M38 140 C30 118 22 100 18 82 C15 70 24 66 30 76 L38 92 L38 30 C38 22 50 22 50 30 L50 74 L52 20 C52 11 64 11 64 20 L64 74 L67 26 C67 18 79 18 79 26 L78 78 L84 42 C85 34 97 35 96 44 L90 98 C88 118 82 130 78 140 Z"
        fill="none"
        stroke="currentColor"
        strokeWidth="3"
        strokeLinejoin="round"
      />
      <path d="M40 112 C52 100 66 96 82 100" fill="none" stroke="currentColor" strokeWidth="2" strokeLinecap="round" />
      <path d="M44 124 C54 114 68 112 80 116" fill="none" stroke="currentColor" strokeWidth="2" strokeLinecap="round" />
      <path d="M46 96 C44 110 48 124 56 134" fill="none" stroke="currentColor" strokeWidth="2" strokeLinecap="round" />
    </svg>
  );
}

export function FaceGuidePicture({ title }: { title: string }) {
  return (
    <svg className="biometric-guide-picture" data-guide="face" viewBox="0 0 120 150" role="img" aria-label={title}>
      <ellipse cx="60" cy="72" rx="36" ry="48" fill="none" stroke="currentColor" strokeWidth="3" />
      <path d="M40 60 C44 56 50 56 54 60 M66 60 C70 56 76 56 80 60" fill="none" stroke="currentColor" strokeWidth="2" strokeLinecap="round" />
      <path d="M60 64 L56 84 L63 84" fill="none" stroke="currentColor" strokeWidth="2" strokeLinecap="round" strokeLinejoin="round" />
      <path d="M48 98 C54 104 66 104 72 98" fill="none" stroke="currentColor" strokeWidth="2" strokeLinecap="round" />
      <path d="M24 20 L24 8 L36 8 M84 8 L96 8 L96 20 M24 124 L24 136 L36 136 M84 136 L96 136 L96 124" fill="none" stroke="currentColor" strokeWidth="2" />
    </svg>
  );
}
