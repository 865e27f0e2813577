// The document: it holds nothing; the view reads and writes every file itself.
#pragma once
#include "platform/doc.h"

class CVekDoc : public CDocument {
 public:
  bool OnNewDocument() override { return CDocument::OnNewDocument(); }
  void Serialize(CArchive&) override {}
};
